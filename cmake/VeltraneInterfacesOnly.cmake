# veltrane_check_interfaces_only(<target>): stops the configuration when <target>, or
# anything it links, links the host's in-memory stand-in or the test kit, or when it
# sees their include folders or the host's internal one. A module builds against the
# host's interfaces alone, as it would against the real host. veltrane_add_module()
# runs it on every module once the CMakeLists.txt that made the module has been read, so
# that what is linked after the call counts too.
include_guard(GLOBAL)

# The targets named by a target's property, aliases resolved.
function(_veltrane_linked_targets target property out)
  set(result)
  get_target_property(values ${target} ${property})
  if(values)
    foreach(value IN LISTS values)
      # $<LINK_ONLY:x> and $<BUILD_INTERFACE:x> name x.
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" value "${value}")
      if(TARGET ${value})
        # An alias stands for its target, unless the alias is the name that the check
        # knows (the package's Veltrane::TestKit is an alias of the kit that the module's
        # project compiles).
        get_target_property(aliased ${value} ALIASED_TARGET)
        if(aliased AND NOT (value IN_LIST VELTRANE_NOT_FOR_MODULES AND
                            NOT aliased IN_LIST VELTRANE_NOT_FOR_MODULES))
          set(value ${aliased})
        endif()
        list(APPEND result ${value})
      endif()
    endforeach()
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The first folder of owner's property that a module must not see, as the message that
# stops the configuration; unchanged when there is none.
function(_veltrane_forbidden_dir target owner property out)
  get_target_property(dirs ${owner} ${property})
  if(NOT dirs)
    return()
  endif()
  foreach(dir IN LISTS dirs)
    foreach(forbidden IN LISTS VELTRANE_NOT_FOR_MODULES_DIRS)
      if(dir MATCHES "/${forbidden}(/|>|$)")
        string(CONCAT message "${target} sees ${dir} (through ${owner}): a module includes "
                              "the host's interfaces only")
        set(${out} "${message}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
endfunction()

function(veltrane_check_interfaces_only target)
  # The stand-in and the test kit by the names of this tree and of the installed package,
  # seen by the functions below, which this one calls. Set here, not where the file is
  # included: the guard includes it once, and the check runs in other folders too.
  set(VELTRANE_NOT_FOR_MODULES KORHostStandIn KORHostTestKit Veltrane::StandIn Veltrane::TestKit)
  set(VELTRANE_NOT_FOR_MODULES_DIRS host/standin host/testkit host/interfaces/internal
      include/KORHostStandIn include/KORHostTestKit)
  # One walk over every library that the target loads at run time: what it links, and
  # what those link, privately too. Each entry is "<how>|<path>|<library>": "compiled" for
  # the target itself, the libraries it links and their interface libraries, whose
  # include folders the target compiles with; "loaded" for the private libraries of those
  # and everything below them. <path> is the chain of libraries from the target down to
  # <library>, for the message. A library reached first as loaded is walked again when it
  # turns out to be compiled against.
  set(pending "compiled||${target}")
  set(loaded)
  set(compiled)
  set(sees)
  while(pending)
    list(POP_FRONT pending entry)
    string(REGEX REPLACE "^([a-z]+)\\|([^|]*)\\|(.*)$" "\\1" how "${entry}")
    string(REGEX REPLACE "^([a-z]+)\\|([^|]*)\\|(.*)$" "\\2" path "${entry}")
    string(REGEX REPLACE "^([a-z]+)\\|([^|]*)\\|(.*)$" "\\3" current "${entry}")
    if(how STREQUAL "compiled")
      if(current IN_LIST compiled)
        continue()
      endif()
      list(APPEND compiled ${current})
    elseif(current IN_LIST loaded)
      continue()
    endif()
    if(NOT current IN_LIST loaded)
      list(APPEND loaded ${current})
    endif()
    if(current IN_LIST VELTRANE_NOT_FOR_MODULES)
      set(through "")
      if(path)
        set(through " (through ${path})")
      endif()
      string(CONCAT message "${target} links ${current}${through}: a module links the host's "
                            "interfaces (Veltrane::Host, KORHost) and the adapters "
                            "(Veltrane::Adapt) only, never the host's in-memory stand-in or the "
                            "test kit, which are for the programs that test it. Link "
                            "${current} into the module's test program instead, which reaches "
                            "the module through the host's loader (KOROMModuleLoader::Load).")
      message(FATAL_ERROR "${message}")
    endif()
    if(how STREQUAL "compiled" AND NOT sees)
      if(current STREQUAL target)
        _veltrane_forbidden_dir(${target} ${target} INCLUDE_DIRECTORIES sees)
      endif()
      if(NOT sees)
        _veltrane_forbidden_dir(${target} ${current} INTERFACE_INCLUDE_DIRECTORIES sees)
      endif()
    endif()
    # The chain down to what current links.
    set(below "${path}")
    if(NOT current STREQUAL target)
      if(below)
        string(APPEND below " -> ")
      endif()
      string(APPEND below "${current}")
    endif()
    _veltrane_linked_targets(${current} INTERFACE_LINK_LIBRARIES linked)
    list(TRANSFORM linked PREPEND "${how}|${below}|")
    list(APPEND pending ${linked})
    get_target_property(type ${current} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      # The target compiles with the libraries it links; it only loads those of the
      # libraries it links.
      set(private_how loaded)
      if(current STREQUAL target)
        set(private_how ${how})
      endif()
      _veltrane_linked_targets(${current} LINK_LIBRARIES linked)
      list(TRANSFORM linked PREPEND "${private_how}|${below}|")
      list(APPEND pending ${linked})
    endif()
  endwhile()
  # A library linked is named before a folder seen, as it is what brings the folder.
  if(sees)
    message(FATAL_ERROR "${sees}")
  endif()
endfunction()
