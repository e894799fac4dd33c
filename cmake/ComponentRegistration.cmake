# One rule keeps every component type registered: every program links each first-party library
# it uses whole.
#
# A component type registers itself from a static initialiser next to its class
# (HC_DEFINE_COMPONENT). Scene files name types that no code mentions, so a plain static link
# would drop those objects and a scene would fail with "unknown component type". Libraries link
# each other plainly (their graph has no cycles, see the root CMakeLists.txt). At the end of
# configuration, each executable gets its first-party libraries once, inside one whole-archive
# group ahead of its objects; the plain links that follow then find nothing left to pull, so no
# object is linked twice however often CMake repeats a library for ordering. Nothing is listed
# by hand: a new module, test or benchmark is covered the moment it exists.

# Every target of `kind` defined under `dir` and its sub-folders.
function(_hc_collect_targets dir kind out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL kind)
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _hc_collect_targets(${sub} ${kind} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The first-party static libraries `target` links, directly or through others.
function(_hc_first_party_closure target libraries out)
  set(queue ${target})
  set(seen ${target})
  set(found)
  while(queue)
    list(POP_FRONT queue t)
    get_target_property(type ${t} TYPE)
    set(items)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND items ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND items ${iface})
    endif()
    foreach(item IN LISTS items)
      # A private link of a static library reads $<LINK_ONLY:name>; other expressions are
      # third-party options, never one of ours.
      string(REGEX REPLACE "^\\$<LINK_ONLY:([A-Za-z0-9_]+)>$" "\\1" item "${item}")
      if(item MATCHES "[$<>:]" OR NOT TARGET ${item} OR item IN_LIST seen)
        continue()
      endif()
      get_target_property(imported ${item} IMPORTED)
      if(imported)
        continue()
      endif()
      list(APPEND seen ${item})
      list(APPEND queue ${item})
      if(item IN_LIST libraries)
        list(APPEND found ${item})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(hc_link_component_libraries_whole)
  _hc_collect_targets(${PROJECT_SOURCE_DIR} STATIC_LIBRARY libraries)
  _hc_collect_targets(${PROJECT_SOURCE_DIR} EXECUTABLE programs)
  foreach(p IN LISTS programs)
    _hc_first_party_closure(${p} "${libraries}" used)
    if(NOT used)
      continue()
    endif()
    set(files)
    foreach(lib IN LISTS used)
      string(APPEND files " $<TARGET_FILE:${lib}>")
    endforeach()
    set_property(TARGET ${p} APPEND PROPERTY LINK_OPTIONS
      "SHELL:-Wl,--whole-archive${files} -Wl,--no-whole-archive")
  endforeach()
endfunction()
