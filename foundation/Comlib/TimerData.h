#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <utility>

namespace Assets::Plugins::Scripts::Comlib {

// A timer's bookkeeping paired with a callback and its stored arguments, so that firing needs no closure.
class AbsTimerData {
public:
    // Any callback, of whatever signature: a std::function held by value.
    using Delegate = std::any;

    virtual ~AbsTimerData() = default;

    uint32_t NTimerId = 0;
    int32_t NInterval = 0;
    uint64_t UnNextTick = 0;

    // The stored callback as a Delegate, empty when none is set.
    virtual Delegate Action() const = 0;
    // Stores value when it holds exactly this record's action type; anything else leaves no action set.
    virtual void SetAction(const Delegate& value) = 0;
    // Throws Qy::InvalidOperationException when no action is set.
    virtual void DoAction() = 0;

protected:
    [[noreturn]] static void ThrowNoAction();
};

namespace detail {

// The shared body of the family: the action's storage and its Delegate conversions.
template <typename... Args>
class TimerDataBase : public AbsTimerData {
public:
    using ActionType = std::function<void(Args...)>;

    Delegate Action() const override { return _mAction ? Delegate(_mAction) : Delegate(); }

    void SetAction(const Delegate& value) override {
        const ActionType* action = std::any_cast<ActionType>(&value);
        _mAction = action ? *action : ActionType();
    }

protected:
    const ActionType& Checked() const {
        if (!_mAction) ThrowNoAction();
        return _mAction;
    }

    ActionType _mAction;
};

}  // namespace detail

// TimerData<> takes no argument; TimerData<T>, <T1, T2> and <T1, T2, T3> call their action with Arg1..Arg3.
template <typename... Args>
class TimerData;

template <>
class TimerData<> : public detail::TimerDataBase<> {
public:
    void DoAction() override;
};

template <typename T>
class TimerData<T> : public detail::TimerDataBase<T> {
public:
    T Arg1{};

    void DoAction() override { this->Checked()(Arg1); }
};

template <typename T1, typename T2>
class TimerData<T1, T2> : public detail::TimerDataBase<T1, T2> {
public:
    T1 Arg1{};
    T2 Arg2{};

    void DoAction() override { this->Checked()(Arg1, Arg2); }
};

template <typename T1, typename T2, typename T3>
class TimerData<T1, T2, T3> : public detail::TimerDataBase<T1, T2, T3> {
public:
    T1 Arg1{};
    T2 Arg2{};
    T3 Arg3{};

    void DoAction() override { this->Checked()(Arg1, Arg2, Arg3); }
};

}  // namespace Assets::Plugins::Scripts::Comlib
