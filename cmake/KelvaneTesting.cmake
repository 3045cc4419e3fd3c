# kelvane_add_test(<name> SOURCES <files...> LIBS <targets...> [NETWORK] [JACK])
#
# Every test gets a settings store of its own under the build tree and the
# offscreen platform. NETWORK marks tests that open sockets: they run only
# inside the private network namespace that scripts/test.sh sets up. JACK
# marks tests that start JACK servers: each runs with a /dev/shm of its own.
function(kelvane_add_test name)
    cmake_parse_arguments(T "NETWORK;JACK" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test kelvane_build_options ${T_LIBS})
    if(T_JACK)
        add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/private-shm.sh $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    set(env
        "QT_QPA_PLATFORM=offscreen"
        "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/${name}/config"
        "HOME=${CMAKE_BINARY_DIR}/test-home/${name}"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
        "ASAN_OPTIONS=detect_leaks=1")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
    if(T_NETWORK)
        # They all use UDP port 6454 of the same namespace: one at a time.
        set_tests_properties(${name} PROPERTIES LABELS network RESOURCE_LOCK artnet_port)
    endif()
    if(T_JACK)
        set_tests_properties(${name} PROPERTIES LABELS jack)
    endif()
endfunction()
