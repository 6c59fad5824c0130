# SPDX-License-Identifier: GPL-3.0-or-later
# The help pages, in this folder: compiled into the program and installed as HTML.
set(WW_HELP_FILES
    building.html
    cli.html
    commands.html
    elements.html
    files.html
    index.html
    keys.html
    running.html
    style.css
)
