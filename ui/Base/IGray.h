#pragma once

// A graphic that can show itself grayed out.
class IGray {
public:
    virtual ~IGray() = default;
    virtual bool Gray() const = 0;
    virtual void SetGray(bool value) = 0;
};
