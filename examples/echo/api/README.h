// C functions the scripts of this game may declare for the FFI.
