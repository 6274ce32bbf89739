// The database's objects by handle, walked in handle order.
#pragma once

#include <cstddef>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "zcdbmain.h"

namespace host::db {

/// Objects by handle. Handles are dense where the database hands them out and mostly so in
/// files, so they index a vector; a handle far beyond the others (a file may use any 64-bit
/// number) goes to an ordered map instead, so that memory stays in proportion to the number
/// of objects. Every handle in the map lies beyond the vector's end: walking the vector,
/// then the map, visits the objects in handle order.
class HandleMap {
public:
    using value_type = std::pair<Zdesk::UInt64, ZcDbObject*>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = HandleMap::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        value_type operator*() const {
            return inDense() ? value_type{index_, map_->dense_[index_]} : value_type{far_->first, far_->second};
        }
        const_iterator& operator++() {
            if (inDense()) {
                ++index_;
                skipEmpty();
            } else {
                ++far_;
            }
            return *this;
        }
        bool operator==(const const_iterator& o) const { return index_ == o.index_ && far_ == o.far_; }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

    private:
        friend class HandleMap;
        const_iterator(const HandleMap* map, std::size_t index,
                       std::map<Zdesk::UInt64, ZcDbObject*>::const_iterator far)
            : map_(map), index_(index), far_(far) {
            skipEmpty();
        }
        bool inDense() const { return index_ < map_->dense_.size(); }
        void skipEmpty() {
            while (index_ < map_->dense_.size() && !map_->dense_[index_])
                ++index_;
        }

        const HandleMap* map_;
        std::size_t index_;
        std::map<Zdesk::UInt64, ZcDbObject*>::const_iterator far_;
    };

    ZcDbObject* find(Zdesk::UInt64 handle) const {
        if (handle < dense_.size())
            return dense_[handle];
        if (far_.empty())
            return nullptr;
        auto it = far_.find(handle);
        return it == far_.end() ? nullptr : it->second;
    }

    /// Puts object under handle; false (nothing changed) when the handle is taken.
    bool insert(Zdesk::UInt64 handle, ZcDbObject* object) {
        if (handle < dense_.size()) {
            if (dense_[handle])
                return false;
            dense_[handle] = object;
        } else if (handle < denseLimit()) {
            if (far_.count(handle))
                return false;
            dense_.resize(handle + 1);
            dense_[handle] = object;
            // Far handles the vector now covers move into it.
            while (!far_.empty() && far_.begin()->first < dense_.size()) {
                dense_[far_.begin()->first] = far_.begin()->second;
                far_.erase(far_.begin());
            }
        } else if (!far_.emplace(handle, object).second) {
            return false;
        }
        ++size_;
        return true;
    }

    /// Removes handle's entry when it holds object.
    void erase(Zdesk::UInt64 handle, const ZcDbObject* object) {
        if (handle < dense_.size()) {
            if (dense_[handle] != object)
                return;
            dense_[handle] = nullptr;
        } else {
            auto it = far_.find(handle);
            if (it == far_.end() || it->second != object)
                return;
            far_.erase(it);
        }
        --size_;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    /// The highest handle held (0 when empty).
    Zdesk::UInt64 lastHandle() const {
        if (!far_.empty())
            return far_.rbegin()->first;
        for (std::size_t i = dense_.size(); i-- > 0;)
            if (dense_[i])
                return i;
        return 0;
    }

    void swap(HandleMap& other) noexcept {
        dense_.swap(other.dense_);
        far_.swap(other.far_);
        std::swap(size_, other.size_);
    }

    const_iterator begin() const { return const_iterator(this, 0, far_.begin()); }
    const_iterator end() const { return const_iterator(this, dense_.size(), far_.end()); }

private:
    /// Handles below this go to the vector: at most about two slots for each object held.
    std::size_t denseLimit() const { return 2 * size_ + 4096; }

    std::vector<ZcDbObject*> dense_;
    std::map<Zdesk::UInt64, ZcDbObject*> far_;
    std::size_t size_ = 0;
};

}  // namespace host::db
