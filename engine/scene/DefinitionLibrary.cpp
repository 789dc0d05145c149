/*
 * Turns library XML into definitions and keeps them in lists by name, in a way that lets a package
 * be undone. MergeLibraryFile builds a file's definitions aside, adds them to the library, checks
 * the nesting of the movies there and takes them out again on a fault. LoadDefinitionLibraries
 * runs it for each listed file and gathers the names that entered, with which TakeOutLatest can
 * undo the whole package. That undo pops the ends of the lists, so nothing else may be appended
 * while a package loads.
 */
#include "engine/scene/DefinitionLibrary.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Logger.h"
#include "engine/core/PathUtil.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XmlCache.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/Definition_Image.h"
#include "engine/scene/Definition_Movie.h"
#include "engine/scene/TimelineNesting.h"

namespace KavellEngine {

namespace {

bool IsNamed(const XmlNode& element, const char16_t* name)
{
    return element.GetName() == name;
}

// Gives nuggets to the latest definition of the entry's name and to the instances listed in it. An
// entry without a name, or naming nothing loaded, is passed over and does not fail the package.
void LoadMetaEntry(DefinitionLibrary& library, const XmlNode& entry)
{
    String name;
    if (!entry.GetAttribute(name, String(u"name"))) {
        return;
    }
    Definition_Base* definition = FindDefinition(name, -1, library);
    if (!definition) {
        return;
    }
    if (const XmlNode* nuggets = entry.SelectNode(String(u"Nuggets"))) {
        definition->LoadNuggets(*nuggets, String());
    }
    for (const std::unique_ptr<XmlNode>& child : entry.GetChildren()) {
        String instanceName;
        if (!IsNamed(*child, u"Instance") || !child->GetAttribute(instanceName, String(u"name"))) {
            continue;
        }
        if (const XmlNode* nuggets = child->SelectNode(String(u"Nuggets"))) {
            definition->LoadNuggets(*nuggets, instanceName);
        }
    }
}

// A movie named like an image that it places finds itself under that name, since a name means
// its latest definition: the image of that name defined before it, when there is one.
const Definition_Base* ImageHiddenByMovie(const DefinitionLibrary& library, const String& name)
{
    const auto found = library.GetDefinitions().find(name);
    if (found == library.GetDefinitions().end()) {
        return nullptr;
    }
    // back() needs at least one definition in the list, so code that takes out the last one must
    // erase the name too, as TakeOutLatest does.
    const auto* movie = dynamic_cast<const Definition_Movie*>(found->second.back().get());
    const bool placesItsName = movie && std::any_of(movie->GetEntries().begin(), movie->GetEntries().end(), [&](const TimelineEntry& entry) {
        return entry.kind == TimelineEntry::kLibrary && entry.definitionOrText == name;
    });
    if (!placesItsName) {
        return nullptr;
    }
    // The search starts one before the movie itself and runs toward the oldest: in a list of
    // image, image, movie it returns the second image.
    for (auto earlier = found->second.rbegin() + 1; earlier != found->second.rend(); ++earlier) {
        if ((*earlier)->GetKind() == Definition_Base::kImage) {
            return earlier->get();
        }
    }
    return nullptr;
}

// `imageFiles` holds, by name, the file of each image that a movie of the file loaded replaced.
String DescribeNestingFault(const DefinitionLibrary& library, const TimelineNestingFault& fault, const String& file,
                            const std::map<String, String>& imageFiles)
{
    const TimelineLimits limits;
    switch (fault.kind) {
    case TimelineNestingFault::Kind::Cycle: {
        const Definition_Base* image = ImageHiddenByMovie(library, fault.movie);
        // The image may be gone from the library: when image and movie stand in one file, the
        // movie takes the image's slot before anything is added. Its file is then known from
        // `imageFiles` alone.
        const auto replaced = imageFiles.find(fault.movie);
        if (image || replaced != imageFiles.end()) {
            const String imageFile = image ? image->GetSourceFile() : replaced->second;
            return Format(u"Movie definition %s of %s shares its name with the image definition of %s and places that "
                          u"name, so it contains itself through its timeline: a movie and an image may not share a name",
                          fault.movie, file.IsEmpty() ? String(u"the file loaded") : file,
                          imageFile.IsEmpty() ? String(u"an earlier load") : imageFile);
        }
        return Format(u"Movie definition %s contains itself through its timeline", fault.movie);
    }
    case TimelineNestingFault::Kind::TooDeep:
        return Format(u"Movie definition %s nests movies more than %u deep", fault.movie, static_cast<uint32_t>(limits.depth));
    case TimelineNestingFault::Kind::TooMany:
        return Format(u"Movie definition %s makes more than %u instances", fault.movie,
                      static_cast<uint32_t>(limits.instances));
    }
    return String();
}

// Takes out the latest definition of each name given, once per mention: undoes what one load
// appended, as long as nothing was appended since.
void TakeOutLatest(DefinitionLibrary& library, const std::vector<String>& names)
{
    // A name needs one definition for each of its mentions, since pop_back on an empty vector is
    // undefined. With a list of old, first, second and the name given twice, old remains. Popping
    // from the end also keeps the index of what stays equal to its position.
    for (const String& name : names) {
        DefinitionLibrary::DefinitionList& list = library.GetDefinitions()[name];
        list.pop_back();
        if (list.empty()) {
            library.GetDefinitions().erase(name);
        }
    }
}

// LoadLibraryFile, naming what entered in `added`, and on a refusal why in `why`.
bool MergeLibraryFile(DefinitionLibrary& library, const XmlNode& root, const String& file, std::vector<String>& added,
                      String& why)
{
    // Definitions wait here until every element has been read, so one that cannot be read leaves
    // the library as it was.
    std::map<String, std::unique_ptr<Definition_Base>> loaded;
    std::map<String, String> replacedImages;
    for (const std::unique_ptr<XmlNode>& child : root.GetChildren()) {
        if (!IsNamed(*child, u"Definition")) {
            continue;
        }
        std::unique_ptr<Definition_Base> definition = CreateDefinitionFromXml(*child, library);
        if (!definition) {
            why = u"a definition has no type or name or cannot be read";
            return false;
        }
        definition->SetSourceFile(file);
        std::unique_ptr<Definition_Base>& slot = loaded[definition->GetName()];
        // This must look before the slot is overwritten: the assignment destroys the image, and
        // the cycle message still needs its file.
        if (slot && slot->GetKind() == Definition_Base::kImage && definition->GetKind() == Definition_Base::kMovie) {
            replacedImages[definition->GetName()] = file;
        }
        slot = std::move(definition);
    }
    std::vector<String> merged;
    for (auto& [name, definition] : loaded) {
        merged.push_back(name);
        library.Add(std::move(definition));
    }
    // The file's movies take effect at once (a name means its latest definition), so the check
    // runs on the merged library; a file that fails it is taken out again.
    if (const std::optional<TimelineNestingFault> fault = FindTimelineNestingFault(library, merged)) {
        // The message is made before the undo, since it looks up the movie and the hidden image in
        // the library.
        why = DescribeNestingFault(library, *fault, file, replacedImages);
        KAVELL_LOG(kLogError | kLogLibrary, u"%s; its library file is refused", why);
        TakeOutLatest(library, merged);
        return false;
    }
    // Names are handed over only on success: a refused file has already been taken out, and the
    // caller's undo would otherwise pop an older definition of the name.
    added.insert(added.end(), merged.begin(), merged.end());
    return true;
}

} // namespace

// The definition must have its name already, as that picks the list. The index is the size before
// the append, so the first of a name gets 0 and the second 1.
void DefinitionLibrary::Add(std::unique_ptr<Definition_Base> definition)
{
    DefinitionList& list = m_Definitions[definition->GetName()];
    definition->SetIndex(static_cast<uint32_t>(list.size()));
    definition->SetLibrary(this);
    list.push_back(std::move(definition));
}

bool LoadDefinitionLibraries(DefinitionLibrary& library, XmlCache& cache, const XmlNode* libraries,
                             const XmlNode* meta, bool validate, String* failure)
{
    // A package enters whole or not at all: what its earlier files added would otherwise stay
    // behind, and a movie of it placing a missing name would fail the validation of every
    // package loaded after it.
    std::vector<String> added;
    // The failures below leave through here, also after several files have entered: `added` then
    // has a name once for each file that defined it.
    const auto fail = [&](const String& why) {
        TakeOutLatest(library, added);
        if (failure) {
            *failure = why;
        }
        return false;
    };
    if (libraries) {
        for (const std::unique_ptr<XmlNode>& child : libraries->GetChildren()) {
            if (!IsNamed(*child, u"library")) {
                continue;
            }
            String file;
            if (!child->GetAttribute(file, String(u"file")) || !IsContainedRelativePath(file.View())) {
                return fail(Format(u"libraries.xml lists a library without a file, or one outside the package (\"%s\")",
                                   file));
            }
            cache.Unload(file);
            const XmlNode* root = cache.Get(file);
            if (!root) {
                return fail(Format(u"the library %s is missing or is not well-formed XML", file));
            }
            String why;
            if (!MergeLibraryFile(library, *root, file, added, why)) {
                return fail(Format(u"the library %s was refused: %s", file, why));
            }
        }
    }
    String invalid;
    // Validation waits for the last file, so a movie may place a name that a later file defines.
    // It covers the whole library, including movies of packages loaded before.
    if (validate && !ValidateDefinitionLibrary(library, &invalid)) {
        return fail(invalid);
    }
    // Nuggets come after the last step that can fail. An entry may reach a definition of an
    // earlier package, and TakeOutLatest could not take nuggets back from that one.
    if (meta) {
        for (const std::unique_ptr<XmlNode>& child : meta->GetChildren()) {
            if (IsNamed(*child, u"Definition")) {
                LoadMetaEntry(library, *child);
            }
        }
    }
    return true;
}

bool LoadLibraryFile(DefinitionLibrary& library, const XmlNode& root)
{
    std::vector<String> added;
    String why;
    return MergeLibraryFile(library, root, String(), added, why);
}

std::unique_ptr<Definition_Base> CreateDefinitionFromXml(const XmlNode& element, DefinitionLibrary& library)
{
    String type;
    String name;
    if (!element.GetAttribute(type, String(u"type")) || !element.GetAttribute(name, String(u"name"))) {
        return nullptr;
    }
    std::unique_ptr<Definition_Base> definition;
    if (EqualsNoCase(type.View(), u"movie")) {
        definition = std::make_unique<Definition_Movie>();
    } else if (EqualsNoCase(type.View(), u"image")) {
        definition = std::make_unique<Definition_Image>();
    } else {
        return nullptr;
    }
    // Name and library are set before Load, because a movie names itself in the log when it
    // refuses its length. The index stays 0 until Add gives the real one.
    definition->SetName(name);
    definition->SetLibrary(&library);
    if (!definition->Load(element)) {
        return nullptr;
    }
    return definition;
}

bool ValidateDefinitionLibrary(const DefinitionLibrary& library, String* failure)
{
    for (const auto& [name, list] : library.GetDefinitions()) {
        const auto* movie = dynamic_cast<const Definition_Movie*>(list.back().get());
        if (!movie) {
            continue;
        }
        for (const TimelineEntry& entry : movie->GetEntries()) {
            // Text entries are left out, as their string is no definition name. An empty name
            // finds nothing and so fails the validation as well.
            if (entry.kind == TimelineEntry::kLibrary && !FindDefinition(entry.definitionOrText, -1, library)) {
                if (failure) {
                    *failure = Format(u"the movie \"%s\" places \"%s\", which no library defines", name,
                                      entry.definitionOrText);
                }
                return false;
            }
        }
    }
    return true;
}

// With three definitions of a name, -1 and 2 give the latest, 0 the oldest, and 3 or -2 null. The
// library keeps ownership, so the pointer is good until that definition is taken out.
Definition_Base* FindDefinition(const String& name, int32_t index, const DefinitionLibrary& library)
{
    if (name.IsEmpty()) {
        return nullptr;
    }
    const auto found = library.GetDefinitions().find(name);
    if (found == library.GetDefinitions().end()) {
        return nullptr;
    }
    const DefinitionLibrary::DefinitionList& list = found->second;
    if (index == -1) {
        return list.back().get();
    }
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        return nullptr;
    }
    return list[static_cast<size_t>(index)].get();
}

// The bounds stay zero, so the whole file is shown. The image becomes the latest of its name and
// hides older definitions from lookups with -1, even a movie.
bool AddImageDefinition(DefinitionLibrary& library, const String& name, const String& imageFileName)
{
    if (name.IsEmpty()) {
        return false;
    }
    auto image = std::make_unique<Definition_Image>();
    image->SetName(name);
    image->SetSrc(imageFileName);
    library.Add(std::move(image));
    return true;
}

// Pointers that FindDefinition gave for this name dangle afterwards. An unknown name changes
// nothing.
void RemoveDefinition(const String& name, DefinitionLibrary& library)
{
    if (!name.IsEmpty()) {
        library.GetDefinitions().erase(name);
    }
}

} // namespace KavellEngine
