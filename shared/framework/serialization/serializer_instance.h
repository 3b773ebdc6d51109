#pragma once

#include "shared/framework/serialization/serializer.h"

// The serializer of a registered type, found or built by Serializer<T>::Instance (which for an
// object type pulls in its member table and the serializers of every member type, recursively), is
// made once, in one source file of the type's library: the type's header declares the entry point
// with KORV_EXTERN_SERIALIZER(T) after the type, at global scope, and that source file (usually the
// one that registers T; it includes serialization.h) defines it with KORV_SERIALIZER_INSTANCE(T).
// Code that reads or writes T then calls that instance instead of building the serializer templates
// again. Creation stays lazy and the registry lookup is the same. T is written fully qualified.
#define KORV_EXTERN_SERIALIZER(...) \
    extern template const ::korv::Serializer<__VA_ARGS__>* ::korv::Serializer<__VA_ARGS__>::Instance();
#define KORV_SERIALIZER_INSTANCE(...) \
    template const ::korv::Serializer<__VA_ARGS__>* ::korv::Serializer<__VA_ARGS__>::Instance();
