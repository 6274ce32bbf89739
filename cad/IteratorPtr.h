// IteratorPtr: an owning pointer for the iterators the host hands out with new.
#pragma once

#include <memory>

/// Owns an iterator that the host allocated for its caller (newIterator,
/// attributeIterator, ...); it is deleted when the pointer ends, on every path.
template <class T>
using IteratorPtr = std::unique_ptr<T>;
