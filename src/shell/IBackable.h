#pragma once
// A screen's answer to the back key. Each screen decides itself whether to
// act (screens ignore the key while a dialog is visible).
namespace cvx {

class IBackable {
public:
    virtual ~IBackable() = default;
    virtual void GoBack() = 0;
};

}  // namespace cvx
