#pragma once

#include <cstdint>

#include "engine/core/String.h"
#include "engine/scene/Nuggets.h"

namespace KavellEngine {

class DefinitionLibrary;
class Instance_Base;
class RInstanceClass;
class XmlNode;

// The loaded template from which instances of the scene graph are made. Instances remember only
// a definition's name and index and look it up again in the library when they need it.
class Definition_Base {
public:
    enum Kind : int32_t { kImage = 0, kMovie = 1 };

    virtual ~Definition_Base();
    Definition_Base(const Definition_Base&) = delete;
    Definition_Base& operator=(const Definition_Base&) = delete;

    // A new instance, or null when none can be made. The class is the caller's, or null.
    virtual Instance_Base* CreateInstance(const String& instanceName, RInstanceClass* instanceClass) = 0;
    // An empty instance name loads the nuggets of the definition itself; other names belong to
    // the entries of a movie's timeline.
    virtual void LoadNuggets(const XmlNode& nuggets, const String& instanceName);
    virtual void ClearNuggets();
    // Reads the attributes and children of the kind from the Definition element.
    virtual bool Load(const XmlNode& element) = 0;

    Kind GetKind() const { return m_Kind; }
    String GetName() const { return m_Name; }
    void SetName(const String& name) { m_Name = name; }
    uint32_t GetIndex() const { return m_Index; }
    void SetIndex(uint32_t index) { m_Index = index; }
    DefinitionLibrary* GetLibrary() const { return m_Library; }
    void SetLibrary(DefinitionLibrary* library) { m_Library = library; }
    const NuggetList& GetNuggets() const { return m_Nuggets; }
    RInstanceClass* GetClassOverride() const { return m_ClassOverride; }
    // The library file it came from, to name in messages; empty when made at run time.
    String GetSourceFile() const { return m_SourceFile; }
    void SetSourceFile(const String& file) { m_SourceFile = file; }

protected:
    explicit Definition_Base(Kind kind) : m_Kind(kind) {}

private:
    Kind m_Kind;
    String m_Name;
    uint32_t m_Index = 0;
    DefinitionLibrary* m_Library = nullptr;
    NuggetList m_Nuggets;
    RInstanceClass* m_ClassOverride = nullptr;
    String m_SourceFile;
};

} // namespace KavellEngine
