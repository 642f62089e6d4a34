# starchart_embed_file(TARGET SYMBOL FILE): compiles FILE's bytes into TARGET as
#   extern const char SYMBOL[];            the bytes, then a NUL
#   extern const std::size_t SYMBOL_size;  their number, the NUL not counted
# in namespace starchart, so that a table needs no file at run time. The bytes are written
# again whenever FILE changes.
function(starchart_embed_file target symbol file)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFileWrite.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedFileWrite.cmake
    COMMENT "Embedding ${file}")
  target_sources(${target} PRIVATE ${output})
endfunction()
