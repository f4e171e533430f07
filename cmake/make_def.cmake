# Puts the subsystems' export lines together into KWIL.DLL's one .def file.
set(text "LIBRARY KWIL.DLL\nEXPORTS\n")
foreach(part ${PARTS})
    file(READ ${part} body)
    string(APPEND text "${body}")
endforeach()
file(WRITE ${OUT}.tmp "${text}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
