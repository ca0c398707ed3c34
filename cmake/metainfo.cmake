# The AppStream metainfo, with its list of releases made from the Debian changelog (so the two
# never disagree) and its homepage and screenshots under the release's address.
#
#   metainfo_releases(CHANGELOG OUT)   sets OUT to one <release> element per changelog entry,
#                                      newest first as the changelog has them: the version, the
#                                      date, and each "*" item of the entry as a list item
#
# The changelog is read line by line without CMake lists, which would break its lines at the
# semicolon of every entry's header and at square brackets.

function(_metainfo_escape text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(metainfo_releases changelog out)
    file(READ ${changelog} text)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    set(releases "")
    set(version "")
    set(items "")
    set(item "")
    while(NOT text STREQUAL "")
        string(FIND "${text}" "\n" end)
        if(end EQUAL -1)
            set(line "${text}")
            set(text "")
        else()
            string(SUBSTRING "${text}" 0 ${end} line)
            math(EXPR end "${end} + 1")
            string(SUBSTRING "${text}" ${end} -1 text)
        endif()
        # A list item ends where the next one or the entry's trailer starts.
        if(NOT item STREQUAL "" AND (line MATCHES "^  \\* " OR line MATCHES "^ -- "))
            _metainfo_escape("${item}" item)
            string(APPEND items "          <li>${item}</li>\n")
            set(item "")
        endif()
        if(line MATCHES "^[a-z0-9][a-z0-9.+-]* \\(([^)]+)\\) ")
            if(NOT version STREQUAL "")
                break() # the entry before has no trailer
            endif()
            set(version "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^  \\* (.*)$")
            set(item "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^   +([^ ].*)$" AND NOT item STREQUAL "")
            string(APPEND item " ${CMAKE_MATCH_1}")
        elseif(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
            set(day ${CMAKE_MATCH_1})
            set(year ${CMAKE_MATCH_3})
            list(FIND months ${CMAKE_MATCH_2} month)
            if(version STREQUAL "" OR items STREQUAL "" OR month EQUAL -1)
                message(FATAL_ERROR "${changelog}: an entry without its header, its items or a "
                    "valid date, before: ${line}")
            endif()
            math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
            foreach(part month day)
                string(LENGTH "${${part}}" digits)
                if(digits EQUAL 1)
                    set(${part} 0${${part}})
                endif()
            endforeach()
            string(APPEND releases "    <release version=\"${version}\" date=\"${year}-${month}-${day}\">\n"
                "      <description>\n        <ul>\n${items}        </ul>\n      </description>\n"
                "    </release>\n")
            set(version "")
            set(items "")
        endif()
    endwhile()
    if(NOT version STREQUAL "")
        message(FATAL_ERROR "${changelog}: the entry of ${version} has no trailer "
            "(\" -- NAME <MAIL>  DATE\")")
    elseif(releases STREQUAL "")
        message(FATAL_ERROR "${changelog}: no entry")
    endif()
    set(${out} "${releases}" PARENT_SCOPE)
endfunction()
