#pragma once

#include <type_traits>

#include "shared/runtime/module_request.h"

namespace korv {

namespace detail {
template <class TModule, class TResult>
std::true_type AsyncRequestBase(const ModuleAsyncRequest<TModule, TResult>*);
std::false_type AsyncRequestBase(const void*);
}  // namespace detail

// Whether TRequest is a Module<T>::AsyncRequest<T2>, whose rule may wait on outside services (the
// client never runs one locally).
template <class TRequest>
inline constexpr bool IsAsyncRequest = decltype(detail::AsyncRequestBase(static_cast<const TRequest*>(nullptr)))::value;

}  // namespace korv
