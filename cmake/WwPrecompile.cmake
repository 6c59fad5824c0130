# SPDX-License-Identifier: GPL-3.0-or-later
# ww_precompile(TARGET SET): TARGET parses the heavy headers of SET once, as a precompiled
# header, instead of once in each of its sources. SET is STD (the standard library), GTEST, QT
# or QTEST; each but STD adds its framework to STD. The first target of a set builds its
# header and the others reuse it, so the targets of one set must be built with the same flags
# (-Winvalid-pch makes a mismatch an error under WW_WERROR). Only system headers go in, never one
# of ours: the include roots must still see every header a layer names. A source that forgets a
# standard, Qt or GoogleTest header of a set still compiles; -DWW_PCH=OFF shows it.
option(WW_PCH "Precompile the standard, Qt and GoogleTest headers" ON)

set(ww_pch_STD <algorithm> <array> <cstdint> <functional> <memory> <optional> <span> <sstream>
    <string> <string_view> <utility> <vector>)
set(ww_pch_GTEST ${ww_pch_STD} <gtest/gtest.h>)
set(ww_pch_QT ${ww_pch_STD} <QApplication> <QLabel> <QMdiArea> <QMenu> <QObject> <QPainter>
    <QPointer> <QScrollBar> <QTimer> <QWidget>)
set(ww_pch_QTEST ${ww_pch_QT} <QTest>)

function(ww_precompile target set)
    if(NOT DEFINED ww_pch_${set})
        message(FATAL_ERROR "ww_precompile: no header set '${set}'")
    endif()
    if(NOT WW_PCH)
        return()
    endif()
    get_property(owner GLOBAL PROPERTY ww_pch_owner_${set})
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE ${ww_pch_${set}})
        set_property(GLOBAL PROPERTY ww_pch_owner_${set} ${target})
    endif()
endfunction()
