#pragma once

// Whether the client still keeps a connection made by hand after a look at
// its port's connections. One undone while its other end was there at the
// last look and still is was undone on purpose: it is forgotten. One whose
// other end went away comes back with it, and one whose other end just came
// is connected next: both are kept, as is one still connected.
constexpr bool keepsRememberedConnection(bool bConnectedNow, bool bPeerExistedAtLastLook, bool bPeerExistsNow)
{
    return bConnectedNow || !bPeerExistedAtLastLook || !bPeerExistsNow;
}
