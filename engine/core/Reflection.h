#pragma once

#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/String.h"

struct lua_State;

namespace KavellEngine {

class RClass;
class RInstanceClass;

// The root of every class that data, scripts or the console create by name, or that code asks
// for its class.
class RObject {
public:
    virtual ~RObject() = default;

    static RClass* StaticClass();
    virtual RClass* GetClass() const;
    // True when the object's class is the given class or derives from it.
    bool IsKindOf(const RClass* other) const;

    // Deletes the object through its virtual destructor; nothing for null.
    static void Delete(RObject* object) { delete object; }
};

using RClassFactory = RObject* (*)();
// Binds a class to a script state. The Lua manager owns the state; here it is only passed on.
using LuaRegistration = void (*)(lua_State* state);
// Pushes a new script object for an object of a bound class onto the state.
using ScriptObjectPush = void (*)(lua_State* state, RObject& object);

// A class record: the class name, the parent's record and a factory for new objects.
//
// Records are made before the entry point by the classes' static registrations and are never
// freed: objects may ask for their class until the process ends (the game object is deleted
// after the engine has shut down), and the registrations do not run again for a second engine.
class RClass : public RObject {
public:
    static RClass* StaticClass();
    RClass* GetClass() const override;
    static RObject* Factory();

    // A new record that is not registered yet.
    static RClass* Create();

    // Fills the record and enters it in the class list and the name map. A later class of the
    // same name takes the name over; both stay in the list.
    void Register(const char* name, RClass* parent, RClassFactory factory, bool isAbstract);
    bool IsSubclassOf(const RClass* other) const;

    // Exact and case-sensitive; null when no class has the name.
    static RClass* FindByName(std::string_view name);
    // Every registered record, parents before their children.
    static const std::vector<RClass*>& GetClassList();

    const char* GetName() const { return m_Name; }
    RClass* GetParent() const { return m_Parent; }
    bool IsAbstract() const { return m_Abstract; }
    // A new object of the class, or null when the class cannot be created.
    RObject* CreateObject() const { return m_Factory ? m_Factory() : nullptr; }

protected:
    RClass() = default;

private:
    const char* m_Name = "";
    RClass* m_Parent = nullptr;
    RClassFactory m_Factory = nullptr;
    bool m_Abstract = false;
};

// The record of a class that appears in the instance tree and in XML data.
class RInstanceClass : public RClass {
public:
    static RClass* StaticClass();
    RClass* GetClass() const override;
    static RObject* Factory();

    // A new record with no element name, type or script binding.
    static RInstanceClass* Create();

    void SetInstanceInfo(const std::type_info& type, LuaRegistration registration, const String& elementName);
    const String& GetElementName() const { return m_ElementName; }
    const std::type_info* GetTypeInfo() const { return m_TypeInfo; }

    // Runs the class's script binding once, its parent's first.
    void RegisterWithLua(lua_State* state);
    bool IsRegisteredWithLua() const { return m_RegisteredWithLua; }
    // Forgets every binding made, for a new script state; the Lua manager calls it when it
    // closes its state.
    static void ClearLuaRegistrations();

    // How the class's instances are pushed to scripts, as its own script class: set by the
    // script binding of the class when it binds it.
    void SetScriptObjectPush(ScriptObjectPush push) { m_ScriptObjectPush = push; }
    // The push of this class or of its nearest parent bound for scripts; null when none is.
    ScriptObjectPush FindScriptObjectPush() const;

private:
    RInstanceClass() = default;

    String m_ElementName;
    const std::type_info* m_TypeInfo = nullptr;
    LuaRegistration m_LuaRegistration = nullptr;
    bool m_RegisteredWithLua = false;
    ScriptObjectPush m_ScriptObjectPush = nullptr;
};

// The object when its class is the class T or derives from it, else null; null stays null.
template <typename T>
T* ReflectedCast(RObject* object)
{
    return object && object->IsKindOf(T::StaticClass()) ? static_cast<T*>(object) : nullptr;
}

template <typename T>
const T* ReflectedCast(const RObject* object)
{
    return object && object->IsKindOf(T::StaticClass()) ? static_cast<const T*>(object) : nullptr;
}

inline RInstanceClass* CastToRInstanceClass(RObject* object)
{
    return ReflectedCast<RInstanceClass>(object);
}

inline const RInstanceClass* CastToRInstanceClass(const RObject* object)
{
    return ReflectedCast<RInstanceClass>(object);
}

} // namespace KavellEngine

// The reflection members of a class, first in its body; the access is public after it.
#define KAVELL_DECLARE_CLASS(Class)                                                    \
private:                                                                               \
    static inline ::KavellEngine::RClass* s_ClassRecord = nullptr;                     \
                                                                                       \
public:                                                                                \
    static ::KavellEngine::RClass* StaticClass();                                      \
    static ::KavellEngine::RObject* Factory();                                         \
    ::KavellEngine::RClass* GetClass() const override { return Class::StaticClass(); }

// The same for a class that appears in the instance tree: its record is an RInstanceClass.
#define KAVELL_DECLARE_INSTANCE_CLASS(Class)                                           \
private:                                                                               \
    static inline ::KavellEngine::RInstanceClass* s_ClassRecord = nullptr;             \
                                                                                       \
public:                                                                                \
    static ::KavellEngine::RInstanceClass* StaticClass();                              \
    static ::KavellEngine::RObject* Factory();                                         \
    ::KavellEngine::RClass* GetClass() const override { return Class::StaticClass(); }

// The definitions, in the class's own namespace and a source file of its own. The record is
// built on first use: stored at once, then the parent's record is fetched (which registers the
// parent first), then the record is registered. A static registration asks for it before the
// entry point runs.
#define KAVELL_CLASS_STATIC_CLASS_(Class, Parent)                                      \
    ::KavellEngine::RClass* Class::StaticClass()                                       \
    {                                                                                  \
        if (!s_ClassRecord) {                                                          \
            s_ClassRecord = ::KavellEngine::RClass::Create();                          \
            s_ClassRecord->Register(#Class, Parent::StaticClass(), &Class::Factory, false); \
        }                                                                              \
        return s_ClassRecord;                                                          \
    }

#define KAVELL_INSTANCE_CLASS_STATIC_CLASS_(Class, Parent, ElementName, Registration)  \
    ::KavellEngine::RInstanceClass* Class::StaticClass()                               \
    {                                                                                  \
        if (!s_ClassRecord) {                                                          \
            s_ClassRecord = ::KavellEngine::RInstanceClass::Create();                  \
            s_ClassRecord->Register(#Class, Parent::StaticClass(), &Class::Factory, false); \
            s_ClassRecord->SetInstanceInfo(typeid(Class), Registration, ElementName);   \
        }                                                                              \
        return s_ClassRecord;                                                          \
    }

#define KAVELL_CLASS_REGISTRATION_(Class)                                              \
    [[maybe_unused]] static ::KavellEngine::RClass* const s_##Class##Registered = Class::StaticClass();

// A class whose factory makes a new object with the default constructor.
#define KAVELL_IMPLEMENT_CLASS(Class, Parent)                                          \
    ::KavellEngine::RObject* Class::Factory() { return new Class(); }                  \
    KAVELL_CLASS_STATIC_CLASS_(Class, Parent)                                          \
    KAVELL_CLASS_REGISTRATION_(Class)

// A base class that cannot be created by name: its factory gives null.
#define KAVELL_IMPLEMENT_BASE_CLASS(Class, Parent)                                     \
    ::KavellEngine::RObject* Class::Factory() { return nullptr; }                      \
    KAVELL_CLASS_STATIC_CLASS_(Class, Parent)                                          \
    KAVELL_CLASS_REGISTRATION_(Class)

// An instance class: the element name (a u"" literal) and the script binding (or nullptr).
#define KAVELL_IMPLEMENT_INSTANCE_CLASS(Class, Parent, ElementName, Registration)      \
    ::KavellEngine::RObject* Class::Factory() { return new Class(); }                  \
    KAVELL_INSTANCE_CLASS_STATIC_CLASS_(Class, Parent, ElementName, Registration)      \
    KAVELL_CLASS_REGISTRATION_(Class)

#define KAVELL_IMPLEMENT_INSTANCE_BASE_CLASS(Class, Parent, ElementName, Registration) \
    ::KavellEngine::RObject* Class::Factory() { return nullptr; }                      \
    KAVELL_INSTANCE_CLASS_STATIC_CLASS_(Class, Parent, ElementName, Registration)      \
    KAVELL_CLASS_REGISTRATION_(Class)
