#include "boot/Tools/ToolsScriptTypes.h"

#include <memory>

#include "boot/Tools/AnimationUtil.h"
#include "boot/Tools/ClickAudioHelper.h"
#include "boot/Tools/CmdCodeUtil.h"
#include "boot/Tools/CommonUtil.h"
#include "boot/Tools/ComponentUtil.h"
#include "boot/Tools/LoopViewHelper.h"
#include "boot/Tools/ScriptDelegate.h"
#include "boot/Tools/VisibleCellHelper.h"
#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/RectTransform.h"
#include "ui/Core/CSprite.h"

namespace Qy {

void RegisterToolsScriptTypes(engine::reflect::Registry& r) {
    using NameDelegate = ScriptDelegate<LoopViewHelper::LoopViewItemNameDelegate>;
    // The static classes may be constructed by the scripts; an instance does nothing.
    r.Class<CmdCodeUtil>("CmdCodeUtil")
        .Constructor<>()
        .StaticMethod("GetCmd", &CmdCodeUtil::GetCmd)
        .StaticMethod("GetSubCmd", &CmdCodeUtil::GetSubCmd)
        .StaticMethod("GetMergeCmd", &CmdCodeUtil::GetMergeCmd);
    r.Class<CommonUtil>("CommonUtil")
        .Constructor<>()
        .StaticMethod("CopyText", &CommonUtil::CopyText)
        .StaticMethod("SetRichTextText", &CommonUtil::SetRichTextText)
        .StaticMethod("SetRichTextSprite", &CommonUtil::SetRichTextSprite)
        .StaticMethod("SetLayoutElementMinHeight", &CommonUtil::SetLayoutElementMinHeight)
        .StaticMethod("PlayTimeLine", &CommonUtil::PlayTimeLine);
    r.Class<ComponentUtil>("ComponentUtil")
        .Constructor<>()
        .StaticMethod("GetUITemplate", &ComponentUtil::GetUITemplate)
        .StaticMethod("CreateCSprite", &ComponentUtil::CreateCSprite)
        .StaticMethod("ChangeLayoutItemToRealItem", &ComponentUtil::ChangeLayoutItemToRealItem)
        .StaticMethod("CopyStrToBoard", &ComponentUtil::CopyStrToBoard)
        .StaticMethod("CreateMaterial", &ComponentUtil::CreateMaterial)
        .StaticMethod("CreatTexture", &ComponentUtil::CreatTexture)
        .StaticMethod("FillTextureByIndex", &ComponentUtil::FillTextureByIndex)
        .StaticMethod("CaptureScreenshot", &ComponentUtil::CaptureScreenshot)
        .StaticMethod("SaveTexture", &ComponentUtil::SaveTexture);
    r.Class<AnimationUtil>("AnimationUtil")
        .Constructor<>()
        .StaticMethod("PlayAni", &AnimationUtil::PlayAni)
        .StaticMethod("PlayCommonAni", &AnimationUtil::PlayCommonAni);

    r.Class<ClickAudioHelper, engine::Component>("ClickAudioHelper")
        .Field("sound", &ClickAudioHelper::sound)
        .Method("OnPointerClick", [](ClickAudioHelper& h) { h.PlayClickSound(); })
        .Method("OnPointerClick", [](ClickAudioHelper& h, engine::PointerEventData& e) { h.OnPointerClick(e); });
    r.Class<LoopViewHelper, engine::Component>("LoopViewHelper")
        .Method("Init", &LoopViewHelper::Init)
        .Method("InitListView", &LoopViewHelper::InitListView)
        .Method("SetCount", &LoopViewHelper::SetCount)
        .Method("MoveTo", &LoopViewHelper::MoveTo)
        .Method("SetItemNameDelegate", &LoopViewHelper::SetItemNameDelegate)
        .Method("SetItemNameDelegate", [](LoopViewHelper& h, const NameDelegate& d) { h.SetItemNameDelegate(d.fn); })
        .Method("RefreshAllShownItem", &LoopViewHelper::RefreshAllShownItem);
    RegisterScriptDelegate<LoopViewHelper::LoopViewItemNameDelegate>(r, "LoopViewHelper.LoopViewItemNameDelegate");
    // Configured on templates and run by itself: the scripts do not see it.
    r.Class<VisibleCellHelper, engine::Component>("VisibleCellHelper")
        .ScriptVisible(false)
        .Field("ScrollArea", &VisibleCellHelper::ScrollArea)
        .Field("Viewport", &VisibleCellHelper::Viewport)
        .Field("Content", &VisibleCellHelper::Content);
}

}  // namespace Qy
