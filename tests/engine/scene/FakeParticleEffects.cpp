/*
 * Registers the fake effect's reflection record and resolves a handle to such an effect by a
 * checked cast.
 */
#include "tests/engine/scene/FakeParticleEffects.h"

namespace KavellTest {

KAVELL_IMPLEMENT_INSTANCE_CLASS(FakeEffect, Instance_Base, u"FakeEffect", nullptr)

FakeEffect* AsEffect(const WeakHandle& handle)
{
    return dynamic_cast<FakeEffect*>(handle.GetAs<Instance_Base>());
}

} // namespace KavellTest
