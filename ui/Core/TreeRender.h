#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/ScriptValue.h"
#include "resources/Loader/Vo/ItemVo.h"
#include "ui/Core/BaseRender.h"

class CTree;

namespace engine {
class GameObject;
namespace reflect {
struct TypeInfo;
}
}  // namespace engine

// The item render of a tree node. With a script instance the node's keys are read off the
// instance at every access ("level", "treeBgPath", "childTreeData", "childRenderName",
// "childLuaRenderType", "childTreeHeight"; absent entries give 0 or none); without one the fields
// answer. The setters write the fields only.
class TreeRender : public BaseRender {
public:
    using Items = std::vector<engine::reflect::ScriptValue>;
    using ChildTreeCallBack = std::function<void(engine::GameObject*)>;

    static constexpr const char* CHILD_TREE_TEMPLATE = "UI/VeskUI/Templates/CTree";

    // The native render type of the child tree.
    const engine::reflect::TypeInfo* ChildRenderType = nullptr;
    std::optional<Items> ChildClickStack;
    bool HasChildStack = false;

    int32_t Level() const;
    void SetLevel(int32_t value) { _level = value; }
    std::optional<std::string> TreeBgPath() const;
    void SetTreeBgPath(std::optional<std::string> value) { _treeBgPath = std::move(value); }
    // The array values of "childTreeData"; when the instance has no such table, the field.
    std::optional<Items> ChildData() const;
    void SetChildData(std::optional<Items> value) { _childTreeData = std::move(value); }
    std::optional<std::string> ChildRenderName() const;
    void SetChildRenderName(std::optional<std::string> value) { _childRenderName = std::move(value); }
    // Only from the script instance.
    ScriptTablePtr ChildLuaRenderType() const;
    int32_t ChildTreeHeight() const;
    void SetChildTreeHeight(int32_t value) { _childTreeHeight = value; }
    CTree* ChildTree() const;
    void SetChildTree(CTree* value);
    bool HasChildData() const { return ChildData().has_value(); }

    bool IsShowChildTree() const { return _isShowChildTree; }
    // Tells the instance through its "onChildTreeStateChange" (looked up until one is found).
    void SetIsShowChildTree(bool value);

    // Loads the child tree template and gives each call a new instance; nothing without child data.
    void CreatChildTree(ChildTreeCallBack callBack);

    void OnDestroy() override;

private:
    engine::reflect::ScriptValue Entry(const char* key) const;

    int32_t _level = 0;
    std::optional<std::string> _treeBgPath;
    std::optional<std::string> _childRenderName;
    int32_t _childTreeHeight = 0;
    bool _isShowChildTree = false;
    ScriptFunctionPtr _luaChildTreeStageChangeFunc;
    engine::Ref<CTree> _childTreeComphonet;
    std::optional<Items> _childTreeData;
    std::shared_ptr<ItemVo> _childTreeItem;
    // Child tree loads hold it weakly: one that arrives after OnDestroy, or after the render is
    // gone, is dropped without taking an instance.
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};
