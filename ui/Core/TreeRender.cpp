/*
 * Answers a tree node's questions either from its script instance or from native fields, and loads
 * the child tree on demand. Getters check the instance at each call, so script changes show at
 * once. A loaded child tree arrives through a callback guarded by a token that OnDestroy replaces.
 */
#include "ui/Core/TreeRender.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CTree.h"
#include "ui/Core/ScriptEntries.h"

namespace reflect = engine::reflect;

reflect::ScriptValue TreeRender::Entry(const char* key) const {
    return luaInstance ? luaInstance->Get(key) : reflect::ScriptValue();
}

// With an instance the field is not consulted, even when the entry is absent.
int32_t TreeRender::Level() const { return luaInstance ? ScriptEntries::ToInt32(Entry("level")) : _level; }

std::optional<std::string> TreeRender::TreeBgPath() const {
    return luaInstance ? ScriptEntries::ToText(Entry("treeBgPath")) : _treeBgPath;
}

std::optional<TreeRender::Items> TreeRender::ChildData() const {
    if (luaInstance) {
        // An empty table still counts as child data, because the optional then holds an empty
        // list; only a missing table falls through to the field.
        if (const ScriptTablePtr items = Entry("childTreeData").Table()) return items->Items();
    }
    return _childTreeData;
}

std::optional<std::string> TreeRender::ChildRenderName() const {
    return luaInstance ? ScriptEntries::ToText(Entry("childRenderName")) : _childRenderName;
}

BaseRender::ScriptTablePtr TreeRender::ChildLuaRenderType() const { return Entry("childLuaRenderType").Table(); }

int32_t TreeRender::ChildTreeHeight() const {
    return luaInstance ? ScriptEntries::ToInt32(Entry("childTreeHeight")) : _childTreeHeight;
}

CTree* TreeRender::ChildTree() const { return _childTreeComphonet.Get(); }

void TreeRender::SetChildTree(CTree* value) { _childTreeComphonet = value; }

void TreeRender::SetIsShowChildTree(bool value) {
    if (luaInstance) {
        // The function is looked up once and kept; while none is found, the next change looks
        // again.
        if (!_luaChildTreeStageChangeFunc)
            _luaChildTreeStageChangeFunc = luaInstance->GetFunction("onChildTreeStateChange");
        // Called through a local copy, as the script may cause the member to be cleared. The field
        // changes only afterwards, so IsShowChildTree still gives the old value during the call.
        if (const ScriptFunctionPtr changed = _luaChildTreeStageChangeFunc) {
            reflect::CallFunction(*changed, luaInstance, value);
        }
    }
    _isShowChildTree = value;
}

void TreeRender::CreatChildTree(ChildTreeCallBack callBack) {
    if (!HasChildData()) return;
    VeskUIAgent::LoadUITemplate(CHILD_TREE_TEMPLATE,
                                [this, alive = std::weak_ptr<const bool>(_alive),
                                 callBack = std::move(callBack)](const std::shared_ptr<ItemVo>& vo) {
                                    // Tested before anything touches the captured pointer, which
                                    // may dangle by now.
                                    if (alive.expired()) return;
                                    engine::GameObject* tree = vo && vo->getInstance ? vo->getInstance() : nullptr;
                                    // A failed load ends silently: the callback is not called.
                                    if (!tree) return;
                                    // Every call takes its own instance, and its reference is never given back.
                                    _childTreeItem = vo;
                                    SetChildTree(tree->GetComponent<CTree>());
                                    if (callBack) callBack(tree);
                                });
}

void TreeRender::OnDestroy() {
    BaseRender::OnDestroy();
    _luaChildTreeStageChangeFunc = nullptr;
    _childTreeComphonet = nullptr;
    _childTreeData.reset();
    SetIsShowChildTree(false);
    if (ChildClickStack) ChildClickStack->clear();
    ChildClickStack.reset();
    // Replacing the token expires the weak copies held by pending loads, while loads started later
    // get the new one.
    _alive = std::make_shared<const bool>(true);
}
