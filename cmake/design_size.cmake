# The window's design cell and client area, read from window/design_size.h, where the window takes
# them from: the build prepares the background picture zoomed into the client area. Sets
# KORVO_DESIGN_CLIENT_SIZE ("WIDTHxHEIGHT") and korvo_client_size_at_cell().
set(korvo_design_header ${PROJECT_SOURCE_DIR}/window/design_size.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${korvo_design_header})

function(korvo_read_design_pair name out_width out_height)
  file(STRINGS ${korvo_design_header} line REGEX " ${name}{[0-9]+, [0-9]+}")
  if(NOT line MATCHES " ${name}{([0-9]+), ([0-9]+)}")
    message(FATAL_ERROR "window/design_size.h: no line \"${name}{WIDTH, HEIGHT};\"")
  endif()
  set(${out_width} ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${out_height} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

korvo_read_design_pair(design_cell korvo_design_cell_width korvo_design_cell_height)
korvo_read_design_pair(design_client_size korvo_design_client_width korvo_design_client_height)
set(KORVO_DESIGN_CLIENT_SIZE "${korvo_design_client_width}x${korvo_design_client_height}")

# The client area ("WIDTHxHEIGHT") at a font's cell of `cell_width` x `cell_height`: each side
# scaled by the cell and rounded to the nearest pixel, halves up, as the window scales itself
# (ScaleRectangle, platform/layout.h).
function(korvo_client_size_at_cell out cell_width cell_height)
  math(EXPR width "(2 * ${korvo_design_client_width} * ${cell_width} + ${korvo_design_cell_width}) / (2 * ${korvo_design_cell_width})")
  math(EXPR height "(2 * ${korvo_design_client_height} * ${cell_height} + ${korvo_design_cell_height}) / (2 * ${korvo_design_cell_height})")
  set(${out} "${width}x${height}" PARENT_SCOPE)
endfunction()
