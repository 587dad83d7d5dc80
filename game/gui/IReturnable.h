#pragma once
// A window with a back action: its return button and the back key run OnReturn.

#include <functional>

namespace GUI {

class IReturnable {
 public:
  std::function<void()> OnReturn;

 protected:
  IReturnable() = default;
  IReturnable(const IReturnable&) = default;
  IReturnable& operator=(const IReturnable&) = default;
  ~IReturnable() = default;
};

}  // namespace GUI
