#pragma once

class artnet;

// How this program introduces its node to Art-Net discovery: shared port,
// program version, OEM code and names, and answering polls. Call before the
// node is moved to its thread.
void applyNodeIdentity(artnet &node);
