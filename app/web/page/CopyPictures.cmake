# cmake -DFROM=<folder> -DTO=<folder> -P CopyPictures.cmake: copies the ten texture pictures
# that FROM holds into TO, and names those it lacks.
set(pictures brick1.bmp LobbyFront.jpg windows11c.jpg granite.bmp marbl3.bmp
    marbl4.bmp elev1.bmp textur15.bmp text16.bmp text12.bmp)
set(missing)
foreach(picture ${pictures})
  if(EXISTS ${FROM}/${picture})
    file(COPY_FILE ${FROM}/${picture} ${TO}/${picture} ONLY_IF_DIFFERENT)
  else()
    list(APPEND missing ${picture})
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " names)
  message(WARNING "The page has no ${names}: ${FROM} lacks them (build the desktop program's "
                  "textures first: cmake --build --preset release --target textures)")
endif()
