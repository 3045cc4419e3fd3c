#pragma once

class QAbstractEventDispatcher;

// The event loop of the calculator's thread. That thread wakes once a frame
// on one descriptor and now and then for a command; the default loop walks
// glib's sources and re-registers every descriptor with poll() at each
// wake, which cost the thread about as much as sending the frame. This one keeps
// its descriptors registered with epoll and its few timers in a list.
//
// Posted events, socket notifiers and timers behave as in Qt's own loops;
// timers fire on the millisecond (the thread times frames with its own
// timer descriptors, not with QTimer).
//
// Null where there is no epoll: the thread then keeps Qt's own loop. Set
// it on the thread before it starts; the thread owns it.
QAbstractEventDispatcher *createFrameEventDispatcher();
