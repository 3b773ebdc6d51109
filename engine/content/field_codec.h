#pragma once

#include <boost/json/value.hpp>

namespace engine::content {

// The file form of a field kind the engine does not know (a client's asset reference as its GUID
// text, say). Specialise it with
//   static bool Read(const boost::json::value& json, T& out);  // false: the value has the wrong kind
// and the reader uses it for every field of type T.
template <class T>
struct FieldCodec;

}  // namespace engine::content
