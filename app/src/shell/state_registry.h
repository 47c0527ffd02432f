#pragma once
// Application state handed to commands: at most one value per type, owned by
// the registry for the life of the application.
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace vorrel::shell {

class StateRegistry {
 public:
  // Takes the value over; false (and the value dropped) when one of this
  // type is already registered, which keeps the first one unchanged.
  template <class T>
  bool manage(std::unique_ptr<T> value) {
    auto [it, inserted] = values_.try_emplace(std::type_index(typeid(T)), nullptr);
    if (!inserted) return false;
    it->second = std::shared_ptr<void>(std::move(value));
    return true;
  }

  // The registered value of type T, or nullptr before one is registered.
  template <class T>
  T* get() const {
    auto it = values_.find(std::type_index(typeid(T)));
    return it == values_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

}  // namespace vorrel::shell
