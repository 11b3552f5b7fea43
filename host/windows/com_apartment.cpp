#include "com_apartment.h"

#include <objbase.h>

// Qt has usually entered the apartment already (OLE for drag and drop): this takes one more
// reference on it, which keeps it until the window's message loop has ended.
ComApartment::ComApartment()
    : _joined(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{
}

ComApartment::~ComApartment()
{
    if (_joined)
        CoUninitialize();
}
