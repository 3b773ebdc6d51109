#pragma once

#include <exception>
#include <utility>

#include "shared/framework/core/enumerator.h"
#include "shared/framework/core/task.h"

namespace quarnel::zeph::detail {

// An already completed task with the value.
template <class T, class U>
korv::Task<T> Done(U&& value) {
    return korv::Task<T>::FromResult(std::forward<U>(value));
}

// An already failed task: the operation is not provided by the stub.
template <class T>
korv::Task<T> NotImplemented() {
    return korv::Task<T>::FromException(std::make_exception_ptr(korv::NotImplementedException()));
}

}  // namespace quarnel::zeph::detail
