#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/String.h"
#include "engine/scene/Definition_Base.h"

namespace KavellEngine {

class RInstanceClass;
class XmlCache;
class XmlNode;

// Every loaded definition, by name. A name keeps the definitions of every package and library
// file that defined it, in load order; a definition's index is its position in its name's list.
// Names compare exactly.
class DefinitionLibrary {
public:
    using DefinitionList = std::vector<std::unique_ptr<Definition_Base>>;
    using Map = std::map<String, DefinitionList>;

    DefinitionLibrary() = default;
    DefinitionLibrary(const DefinitionLibrary&) = delete;
    DefinitionLibrary& operator=(const DefinitionLibrary&) = delete;

    // Appends the definition to its name's list and gives it its index there.
    void Add(std::unique_ptr<Definition_Base> definition);
    const Map& GetDefinitions() const { return m_Definitions; }
    Map& GetDefinitions() { return m_Definitions; }

    // The class of movies whose definition names none; null: Instance_Movie.
    RInstanceClass* GetDefaultMovieClass() const { return m_DefaultMovieClass; }
    void SetDefaultMovieClass(RInstanceClass* instanceClass) { m_DefaultMovieClass = instanceClass; }

private:
    Map m_Definitions;
    RInstanceClass* m_DefaultMovieClass = nullptr;
};

// One package: the library files that "libraries.xml" lists, each dropped from the cache and
// read again, then the nuggets of "libraries_meta.xml" (the meta root may be null). False for a
// "library" element without "file", a file that cannot be read or is rejected, or a failed
// validation, with `failure` (when given) saying which; then nothing of the package stays in the
// library.
bool LoadDefinitionLibraries(DefinitionLibrary& library, XmlCache& cache, const XmlNode* libraries,
                             const XmlNode* meta, bool validate, String* failure = nullptr);
// Either every Definition element of the file enters the library or, when one is rejected, none.
// Of two definitions of one name in the file only the later enters. A file whose movies would
// contain themselves or nest too deep (TimelineNesting.h) is refused whole, with a log line.
bool LoadLibraryFile(DefinitionLibrary& library, const XmlNode& root);
// Null when "type" or "name" is missing, the type is neither image nor movie (ignoring case),
// or the definition does not load.
std::unique_ptr<Definition_Base> CreateDefinitionFromXml(const XmlNode& element, DefinitionLibrary& library);
// True when every library entry on the timeline of each name's latest movie names a definition
// of the library; else `failure` (when given) names the first movie and the name it lacks.
bool ValidateDefinitionLibrary(const DefinitionLibrary& library, String* failure = nullptr);
// Index -1 is the latest definition of the name; null for an empty or unknown name or an index
// past the end.
Definition_Base* FindDefinition(const String& name, int32_t index, const DefinitionLibrary& library);
// An image definition of the whole file, made at run time; false for an empty name.
bool AddImageDefinition(DefinitionLibrary& library, const String& name, const String& imageFileName);
// Deletes every definition of the name.
void RemoveDefinition(const String& name, DefinitionLibrary& library);

} // namespace KavellEngine
