# wxWidgets through wx-config, as interface targets: pxc::wxbase (no GUI) and pxc::wxgui.
find_program(WX_CONFIG wx-config REQUIRED)

function(pxc_wx_target name libs)
    execute_process(COMMAND ${WX_CONFIG} --cxxflags ${libs} OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${WX_CONFIG} --libs ${libs} OUTPUT_VARIABLE lflags OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(cflags UNIX_COMMAND "${cflags}")
    separate_arguments(lflags UNIX_COMMAND "${lflags}")
    add_library(${name} INTERFACE)
    foreach(flag IN LISTS cflags)
        if(flag MATCHES "^-I(.*)")
            target_include_directories(${name} SYSTEM INTERFACE "${CMAKE_MATCH_1}")
        elseif(flag MATCHES "^-D(.*)")
            target_compile_definitions(${name} INTERFACE "${CMAKE_MATCH_1}")
        else()
            target_compile_options(${name} INTERFACE "${flag}")
        endif()
    endforeach()
    target_link_libraries(${name} INTERFACE ${lflags})
endfunction()

pxc_wx_target(pxc_wxbase base)
add_library(pxc::wxbase ALIAS pxc_wxbase)

pxc_wx_target(pxc_wxgui "core,html,adv,base")
add_library(pxc::wxgui ALIAS pxc_wxgui)
# The library's wxbase flags say wxUSE_GUI=0; in GUI code, which links both, the toolkit's default holds.
target_compile_options(pxc_wxgui INTERFACE -UwxUSE_GUI)
