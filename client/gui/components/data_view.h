#pragma once

#include <utility>

namespace tamrows::client {

// A view that shows one data item of a list: SetData(data) is required; SetData(data, index)
// ignores the index unless a view that needs its position overrides it.
template <class T>
class IDataView {
public:
    virtual ~IDataView() = default;
    virtual void SetData(T data) = 0;
    virtual void SetData(T data, int /*index*/) { SetData(std::move(data)); }
};

}  // namespace tamrows::client
