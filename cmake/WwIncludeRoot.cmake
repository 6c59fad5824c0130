# SPDX-License-Identifier: GPL-3.0-or-later
# ww_include_root(TARGET FOLDER...): TARGET, and whatever links it, sees src/FOLDER/ as
# "FOLDER/X.h" and no other part of src/. An include that crosses the layers against the link
# graph (sheet/ reaching into app/, cli/ into sheet/) then fails to compile.
function(ww_include_root target)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    file(MAKE_DIRECTORY ${root})
    foreach(folder IN LISTS ARGN)
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
