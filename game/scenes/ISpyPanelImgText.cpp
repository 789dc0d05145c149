#include "game/scenes/ISpyPanelImgText.h"

#include "game/scenes/Board.h"
#include "game/scenes/bindings/SceneBindings.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::Instance_Movie;

KAVELL_IMPLEMENT_INSTANCE_CLASS(ISpyPanelImgText, ISpyPanel, u"ISpyPanelImgText", &RegisterISpyPanelImgTextScript)

void ISpyPanelImgText::Update()
{
    if (!m_Ready) {
        return;
    }
    ISpyPanel::Update();
    const SceneInfo* scene = m_Board ? m_Board->GetScene() : nullptr;
    if (!scene) {
        return;
    }
    for (size_t index = 0; index < scene->m_FindList.size(); ++index) {
        auto* image = ChildAs<Instance_Movie>(FindRow(static_cast<int32_t>(index)), u"image");
        if (image && scene->m_FindList[index]) {
            // A row whose picture has no frame of that name keeps the one it shows.
            image->GotoLabel(scene->m_FindList[index]->m_Name);
        }
    }
}

} // namespace Petalwick
