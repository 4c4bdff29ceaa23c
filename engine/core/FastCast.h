// A downcast as dynamic_cast gives it, cheaper where it can be: an object is of a final class
// exactly when its dynamic type is that class, which one comparison of type names tells. The
// scene's lookups (a component of a kind on an object) mostly miss, and dynamic_cast's walk of
// the class tree to find that out takes hundreds of instructions for a class with several bases.
#pragma once

#include <type_traits>
#include <typeinfo>

namespace engine {

template <class T, class Base>
T* FastCast(Base* object) {
    if constexpr (std::is_final_v<std::remove_cv_t<T>>) {
        return object && typeid(*object) == typeid(T) ? static_cast<T*>(object) : nullptr;
    } else {
        return dynamic_cast<T*>(object);
    }
}

}  // namespace engine
