# Links every entry of the assembled sample data folder (SAMPLE) into the program's folder
# (TARGET_FOLDER), so that the program finds its data in its own folder, as the shipped game does.
# Run as: cmake -DSAMPLE=... -DTARGET_FOLDER=... -P LinkSampleData.cmake
file(GLOB entries RELATIVE ${SAMPLE} ${SAMPLE}/*)
foreach(entry ${entries})
  if(NOT EXISTS ${TARGET_FOLDER}/${entry} OR IS_SYMLINK ${TARGET_FOLDER}/${entry})
    file(CREATE_LINK ${SAMPLE}/${entry} ${TARGET_FOLDER}/${entry} SYMBOLIC)
  endif()
endforeach()
