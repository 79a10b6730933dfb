#pragma once
// The states of the old man, the Tarrow and the visitor. Records and payloads
// carry them as plain integers.

enum class OldManStateType : int {
    Idle = 0,       // free: a carving can be ordered
    Work = 1,       // carving
    Rest = 2,       // carving done, the Tarrow is out
    Listening = 3,  // the visitor is present and its story waits
};

enum class TarrowStateType : int {
    Idle = 0,     // at home
    OutSide = 1,  // out to fetch the visitor
};

enum class VisitorStateType : int {
    NotExist = 0,
    Exist = 1,
};
