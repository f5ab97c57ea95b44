#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class CSprite;

namespace engine {
class GameObject;
class Material;
}  // namespace engine

// Object, texture and screenshot shortcuts for the scripts. A null object, a missing component or
// a null screenshot callback raises the null-reference error (Qy::NullReferenceException).
class ComponentUtil {
public:
    using ScreenshotCallback = std::function<void(engine::Texture2D*)>;

    // The one wait-until-the-frame-is-drawn object the screenshot routine yields.
    static const engine::EndOfFrame frameEnd;

    // An instance of the UI template, when its bundle was already pooled so that the load completed
    // within the call; null otherwise, and for a null or empty path or "0". A load that completes
    // later makes no instance: nobody would receive it, and it would hold a reference to its bundle.
    static engine::GameObject* GetUITemplate(const std::string& uiPath);
    static CSprite* CreateCSprite(engine::GameObject* parentObj, const std::string& name);
    // The real item takes the placeholder's parent, name, (with needSetlayout) its layout size,
    // local position and sibling index, in that order; the placeholder is destroyed at the frame's end.
    static engine::GameObject* ChangeLayoutItemToRealItem(engine::GameObject* layoutItem, engine::GameObject* realItem,
                                                          bool needSetlayout);
    // Through the immediate-mode GUI's text editor, as a text field copies.
    static void CopyStrToBoard(const std::string& tarStr);
    // Over the shader ShaderMgr finds; a name it does not find raises.
    static engine::Material* CreateMaterial(const std::string& shaderName);
    // Every pixel set to the colour, row by row from (0, 0); not applied: the caller applies it.
    static engine::Texture2D* CreatTexture(int32_t width, int32_t height, engine::TextureFormat format, bool mipmap,
                                           bool linear, const engine::Color& defautlColor);
    // fillTex's pixels as a block with its lower-left corner at (x, y); not applied. A block that
    // does not fit raises and writes nothing.
    static void FillTextureByIndex(engine::Texture2D* finalTex, int32_t x, int32_t y, engine::Texture2D* fillTex);
    // At the end of this frame, the screen inside `rect` into a new RGB24 texture of the rect's size
    // (each side cut toward zero), applied, handed to `callback`; returns at once. A failure (a null
    // callback, an empty rect) is reported by the routine host and the routine ends without a result.
    static void CaptureScreenshot(const engine::Rect& rect, ScreenshotCallback callback);
    // As PNG, making the path's directory; a file there is replaced. A path without a directory
    // part raises and writes nothing.
    static void SaveTexture(engine::Texture2D* texture, const std::string& path);
};
