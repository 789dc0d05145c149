/*
 * Builds the class records on first request and answers questions about them by name or by parent
 * chain. A StaticClass call creates its record and registers it, fetching the parent's record
 * first, so the list holds parents before children. Casts and IsKindOf walk the parent pointers
 * upwards. Script bindings follow the same chain: a parent is bound before its child, and a class
 * without its own push function uses that of its nearest bound parent.
 */
#include "engine/core/Reflection.h"

#include <map>

#include "engine/core/TextConvert.h"

namespace KavellEngine {

namespace {

struct ClassRegistry {
    std::vector<RClass*> list;
    std::map<String, RClass*> byName;
};

// Never destroyed, like the records it lists: static objects may still ask for classes while
// the program exits.
ClassRegistry& Registry()
{
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

// These are null before any dynamic initialisation runs, so static registrations in other source
// files can ask for a root in whatever order they start.
RClass* s_RObjectClass = nullptr;
RClass* s_RClassClass = nullptr;
RClass* s_RInstanceClassClass = nullptr;

} // namespace

RClass* RObject::StaticClass()
{
    if (!s_RObjectClass) {
        s_RObjectClass = RClass::Create();
        // The root has no parent, which ends every walk up the chain, and no factory, so
        // CreateObject gives null for it.
        s_RObjectClass->Register("RObject", nullptr, nullptr, true);
    }
    return s_RObjectClass;
}

RClass* RObject::GetClass() const
{
    return StaticClass();
}

bool RObject::IsKindOf(const RClass* other) const
{
    return GetClass()->IsSubclassOf(other);
}

RClass* RClass::StaticClass()
{
    if (!s_RClassClass) {
        s_RClassClass = Create();
        s_RClassClass->Register("RClass", RObject::StaticClass(), &RClass::Factory, false);
    }
    return s_RClassClass;
}

RClass* RClass::GetClass() const
{
    return StaticClass();
}

RObject* RClass::Factory()
{
    return Create();
}

RClass* RClass::Create()
{
    return new RClass();
}

void RClass::Register(const char* name, RClass* parent, RClassFactory factory, bool isAbstract)
{
    // Only the pointer is kept, so the name must outlive the record; the registrations pass string
    // literals.
    m_Name = name ? name : "";
    m_Parent = parent;
    m_Factory = factory;
    m_Abstract = isAbstract;
    ClassRegistry& registry = Registry();
    registry.list.push_back(this);
    registry.byName[Utf8ToWide(m_Name)] = this;
}

bool RClass::IsSubclassOf(const RClass* other) const
{
    if (!other) {
        return false;
    }
    // Starts at the record itself, so a class counts as a subclass of itself.
    for (const RClass* record = this; record; record = record->m_Parent) {
        if (record == other) {
            return true;
        }
    }
    return false;
}

RClass* RClass::FindByName(std::string_view name)
{
    const ClassRegistry& registry = Registry();
    const auto found = registry.byName.find(Utf8ToWide(name));
    return found != registry.byName.end() ? found->second : nullptr;
}

const std::vector<RClass*>& RClass::GetClassList()
{
    // This is the live list: registering a class while iterating over it can invalidate the
    // iterators.
    return Registry().list;
}

RClass* RInstanceClass::StaticClass()
{
    if (!s_RInstanceClassClass) {
        // The record that describes RInstanceClass is itself a plain RClass, so
        // CastToRInstanceClass gives null for it.
        s_RInstanceClassClass = RClass::Create();
        s_RInstanceClassClass->Register("RInstanceClass", RClass::StaticClass(), &RInstanceClass::Factory, false);
    }
    return s_RInstanceClassClass;
}

RClass* RInstanceClass::GetClass() const
{
    return StaticClass();
}

RObject* RInstanceClass::Factory()
{
    return Create();
}

RInstanceClass* RInstanceClass::Create()
{
    return new RInstanceClass();
}

void RInstanceClass::SetInstanceInfo(const std::type_info& type, LuaRegistration registration, const String& elementName)
{
    // The address can be kept because type_info objects last until the program ends.
    m_TypeInfo = &type;
    m_LuaRegistration = registration;
    m_ElementName = elementName;
}

void RInstanceClass::RegisterWithLua(lua_State* state)
{
    if (m_RegisteredWithLua) {
        return;
    }
    // The cast gives null for a parent that is a plain RClass, such as RObject, and the recursion
    // stops there.
    if (RInstanceClass* parent = CastToRInstanceClass(GetParent())) {
        parent->RegisterWithLua(state);
    }
    if (m_LuaRegistration) {
        m_LuaRegistration(state);
    }
    // Set even for a class without a binding, so its chain is walked once for each script state.
    m_RegisteredWithLua = true;
}

void RInstanceClass::ClearLuaRegistrations()
{
    for (RClass* record : GetClassList()) {
        if (RInstanceClass* instanceClass = CastToRInstanceClass(record)) {
            instanceClass->m_RegisteredWithLua = false;
            // The push function belongs to the binding too; until the class is bound again,
            // lookups pass on to its parents.
            instanceClass->m_ScriptObjectPush = nullptr;
        }
    }
}

ScriptObjectPush RInstanceClass::FindScriptObjectPush() const
{
    for (const RInstanceClass* record = this; record; record = CastToRInstanceClass(record->GetParent())) {
        if (record->m_ScriptObjectPush) {
            return record->m_ScriptObjectPush;
        }
    }
    return nullptr;
}

// The three roots register like every other class, before the entry point.
[[maybe_unused]] static RClass* const s_RObjectRegistered = RObject::StaticClass();
[[maybe_unused]] static RClass* const s_RClassRegistered = RClass::StaticClass();
[[maybe_unused]] static RClass* const s_RInstanceClassRegistered = RInstanceClass::StaticClass();

} // namespace KavellEngine
