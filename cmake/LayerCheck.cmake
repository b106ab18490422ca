# A layer of the windows links only the layers below it. The check links the whole of a layer's archive into
# a program with nothing above it, so that a reference up the stack is an undefined symbol when it is built.
function(pxc_layer_link_check layer)
    add_executable(${layer}_link_check ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cpp)
    target_link_libraries(${layer}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
endfunction()
