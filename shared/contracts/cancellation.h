#pragma once

#include "shared/framework/core/cancellation.h"

// The service contracts take the framework's cancellation token.
namespace quarnel {

using korv::CancellationToken;
using korv::CancellationTokenSource;
using korv::CanceledTask;
using korv::OperationCanceledException;

}  // namespace quarnel
