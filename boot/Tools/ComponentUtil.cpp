/*
 * Covers object, material, texture and screenshot work that the scripts ask for in single calls.
 * Most of it finishes within the call. A screenshot instead runs as a routine that waits for the
 * end of the frame and delivers its texture through a callback, while a template load counts only
 * if it completes before GetUITemplate returns. Required objects are checked with Need, so a
 * missing one raises at the point of use.
 */
#include "boot/Tools/ComponentUtil.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "boot/Tools/ToolsChecks.h"
#include "effects/Effect/ShaderMgr.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/Console.h"
#include "engine/core/DiskWrite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/imgui/TextEditor.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/Loader/AssetLoader.h"
#include "resources/Loader/Vo/AssetVo.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/LayoutElementContainer.h"
#include "ui/Util/VeskUIUtil.h"

namespace {

// The loader's priority for templates the scripts ask for by hand.
constexpr int32_t kTemplatePriority = 700;

// The parameters are taken by value because the routine resumes after CaptureScreenshot has
// returned and its arguments are gone.
engine::Routine Screenshot(engine::Rect rect, ComponentUtil::ScreenshotCallback callback) {
    // The pixels are read back from the screen, so the frame must have been drawn first.
    co_await ComponentUtil::frameEnd;
    // The casts drop fractions: a rect of 100.9 by 50.2 gives a texture of 100 by 50.
    engine::Texture2D* texture =
        Need(engine::Texture2D::Create(static_cast<int32_t>(rect.width), static_cast<int32_t>(rect.height),
                                       engine::TextureFormat::RGB24, false)
                 .get());
    texture->ReadPixels(rect, 0, 0);
    texture->Apply();
    if (!callback) throw Qy::NullReferenceException();
    callback(texture);
}

}  // namespace

const engine::EndOfFrame ComponentUtil::frameEnd{};

engine::GameObject* ComponentUtil::GetUITemplate(const std::string& uiPath) {
    if (uiPath.empty() || uiPath == "0") return nullptr;
    // Shared between this function and the load callback, which may run after the function has
    // returned; locals captured by reference would be gone by then.
    struct Call {
        bool open = true;
        engine::GameObject* instance = nullptr;
    };
    auto call = std::make_shared<Call>();
    Qy::Loader::AssetLoader::LoadUITemplate(
        uiPath,
        [call](const std::shared_ptr<Qy::Loader::AssetVo>& vo) {
            if (call->open && vo) call->instance = vo->GetInstance();
        },
        kTemplatePriority);
    // Closes the window for the callback: from here on a late load finds `open` false and does not
    // call GetInstance.
    call->open = false;
    return call->instance;
}

CSprite* ComponentUtil::CreateCSprite(engine::GameObject* parentObj, const std::string& name) {
    return VeskUIUtil::CreateSceneObject(parentObj, name)->GetGameObject()->AddComponent<CSprite>();
}

engine::GameObject* ComponentUtil::ChangeLayoutItemToRealItem(engine::GameObject* layoutItem,
                                                              engine::GameObject* realItem, bool needSetlayout) {
    engine::Transform* placeholder = Need(layoutItem)->GetTransform();
    Need(realItem);
    // The parent changes first, because the local position and sibling index copied below only
    // have meaning under the placeholder's own parent.
    VeskUIUtil::AddChild(realItem, Need(placeholder->Parent())->GetGameObject());
    realItem->SetName(layoutItem->Name());
    if (needSetlayout) {
        const engine::Vector2 size = Need(layoutItem->GetComponent<LayoutElementContainer>())->Size();
        Need(realItem->GetComponent<CBaseRender>())->SetSize(size);
    }
    engine::Transform* real = realItem->GetTransform();
    real->SetLocalPosition(placeholder->LocalPosition());
    // With children A, B, placeholder, C and the real item last, the real item moves to index 2
    // and pushes the placeholder to 3; once that is destroyed, the order is A, B, real item, C.
    real->SetSiblingIndex(placeholder->GetSiblingIndex());
    engine::Object::Destroy(layoutItem);
    return realItem;
}

void ComponentUtil::CopyStrToBoard(const std::string& tarStr) {
    engine::TextEditor editor;
    editor.text = tarStr;
    editor.OnFocus();
    editor.Copy();
}

engine::Material* ComponentUtil::CreateMaterial(const std::string& shaderName) {
    const std::shared_ptr<engine::Shader> shader = Assets::Script::Com::Shaders::ShaderMgr::Find(shaderName);
    if (!shader) throw Qy::ArgumentNullException("shader");
    // The material is created from the found shader's own name, not from the name that was asked
    // for.
    return engine::Material::Create(shader->Name()).get();
}

engine::Texture2D* ComponentUtil::CreatTexture(int32_t width, int32_t height, engine::TextureFormat format, bool mipmap,
                                               bool linear, const engine::Color& defautlColor) {
    engine::Texture2D* texture = Need(engine::Texture2D::Create(width, height, format, mipmap, linear).get());
    // Makes width times height SetPixel calls, so the cost grows with the area.
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) texture->SetPixel(x, y, defautlColor);
    }
    return texture;
}

void ComponentUtil::FillTextureByIndex(engine::Texture2D* finalTex, int32_t x, int32_t y, engine::Texture2D* fillTex) {
    Need(finalTex);
    Need(fillTex);
    // The whole of fillTex is copied: 64 by 32 pixels at (10, 5) cover x 10 to 73 and y 5 to 36.
    finalTex->SetPixels32(x, y, fillTex->Width(), fillTex->Height(), fillTex->GetPixels32());
}

void ComponentUtil::CaptureScreenshot(const engine::Rect& rect, ScreenshotCallback callback) {
    Plugins::Scripts::Util::RoutineUtil::DoRoutine(Screenshot(rect, std::move(callback)));
}

void ComponentUtil::SaveTexture(engine::Texture2D* texture, const std::string& path) {
    // Encoding comes first, so a null texture raises before any directory is made.
    const std::vector<uint8_t> png = Need(texture)->EncodeToPNG();
    const std::filesystem::path directory = std::filesystem::path(path).parent_path();
    // "shots/a.png" has the parent "shots" and goes on; a bare "a.png" has an empty parent and
    // stops here.
    if (directory.empty()) throw Qy::ArgumentException("Path is empty", "path");
    std::filesystem::create_directories(directory);
    std::string error;
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    // A failed write raises with the writer's error text, so the log line below appears only after
    // a successful one.
    if (!engine::DiskWrite::WriteAtomic(path, bytes, &error)) throw Qy::IOException(error);
    engine::Console::Log("截屏了一张图片: " + path);
}
