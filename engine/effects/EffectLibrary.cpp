/*
 * Loads particle effects from XML files and hands out copies of them. LoadEffect stores one under
 * its lower-case name, so lookups ignore case, and CreateEffect clones the stored one, giving null
 * for a name not loaded before.
 */
#include "engine/effects/EffectLibrary.h"

#include "engine/core/PathUtil.h"
#include "engine/core/XmlCache.h"
#include "engine/core/XmlNode.h"

namespace KavellEngine {

namespace {

// The effect may be the root itself or a direct child of it; deeper elements are not searched.
const XmlNode* FindEffectElement(const XmlNode& root)
{
    return root.GetName() == u"ParticleEffect" ? &root : root.FindChild(u"ParticleEffect");
}

} // namespace

EffectLibrary::EffectLibrary() = default;

EffectLibrary::~EffectLibrary() = default;

bool EffectLibrary::LoadEffect(const String& name)
{
    XmlCache* cache = XmlCache::Get();
    if (!cache || !IsContainedRelativePath(name.View())) {
        return false;
    }
    const String path = String(u"effects\\") + name + u".xml";
    // Dropping the cached tree first makes a repeated load read the file again; pointers into the
    // old tree end here.
    cache->Unload(path);
    const XmlNode* root = cache->Get(path);
    const XmlNode* element = root ? FindEffectElement(*root) : nullptr;
    if (!element) {
        return false;
    }
    auto effect = std::make_unique<ParticleEffect>();
    effect->ReadTemplates(*element);
    // Replaces an effect already stored under that name; the failures above return earlier and
    // leave it in place.
    m_Effects[name.ToLower()] = std::move(effect);
    return true;
}

bool EffectLibrary::HasEffect(const String& name) const
{
    return m_Effects.contains(name.ToLower());
}

std::unique_ptr<ParticleEffect> EffectLibrary::CreateEffect(const String& name) const
{
    const auto found = m_Effects.find(name.ToLower());
    return found == m_Effects.end() ? nullptr : found->second->Clone();
}

} // namespace KavellEngine
