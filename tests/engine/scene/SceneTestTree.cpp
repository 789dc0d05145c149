/*
 * Registers TestBox as an instance class, so trees can create it.
 */
#include "tests/engine/scene/SceneTestTree.h"

namespace KavellTest {

KAVELL_IMPLEMENT_INSTANCE_CLASS(TestBox, Instance_Base, u"TestBox", nullptr)

} // namespace KavellTest
