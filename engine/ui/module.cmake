# The UI reads the screen size from the platform layer.
if(TARGET engine_platform)
  target_link_libraries(engine_ui PUBLIC engine_platform)
endif()

# Text is set in DejaVu Sans from fonts-dejavu-core, copied into the assets folder the game
# reads (assets/fonts is not under version control).
set(FERROLUNE_DEJAVU_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where fonts-dejavu-core installs DejaVu Sans")
foreach(_font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(EXISTS ${FERROLUNE_DEJAVU_DIR}/${_font})
    configure_file(${FERROLUNE_DEJAVU_DIR}/${_font} ${CMAKE_SOURCE_DIR}/assets/fonts/${_font} COPYONLY)
  else()
    message(WARNING "${FERROLUNE_DEJAVU_DIR}/${_font} is missing: install fonts-dejavu-core (scripts/install-deps.sh)")
  endif()
endforeach()
