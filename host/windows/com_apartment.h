#pragma once

// COM for the UI thread, single-threaded apartment (what the shell, the clipboard and drag and
// drop expect), held for as long as this object lives.
class ComApartment
{
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    // False when the thread was already in another apartment: then there is nothing to undo.
    bool _joined;
};
