#pragma once

#include <utility>

// The value under key, inserting `value` first when the key is new; second is true when it was
// inserted. (QHash::tryEmplace arrives only with Qt 6.9.)
template<typename Map, typename Key, typename Value>
std::pair<Value, bool> findOrInsert(Map &map, const Key &key, Value value)
{
    const auto found = map.constFind(key);
    if (found != map.cend())
        return {*found, false};
    map.insert(key, value);
    return {value, true};
}
