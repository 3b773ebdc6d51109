#pragma once

#include <exception>

#include "shared/framework/core/task.h"

namespace quarnel::zeph {

// An already failed task; unlike Task<T>::FromException it also serves result types without a
// default constructor.
template <class T>
korv::Task<T> FailedTask(std::exception_ptr error) {
    korv::TaskCompletionSource<T> source;
    source.SetException(std::move(error));
    return source.GetTask();
}

}  // namespace quarnel::zeph
