# The page of veltrane view, made once by the build: three.js, its GLTFLoader and its
# OrbitControls bundled and minified by esbuild, from the npm packages that
# scripts/install-deps.sh installs with npm ci from package-lock.json (the build
# downloads nothing), then the markup, the style and our own script around it, all made
# into one C++ source, VELTRANE_PAGE_TEXT. Included by the folder of the target that
# compiles the source, as its rule must be.
set(veltrane_page_dir ${CMAKE_CURRENT_LIST_DIR})
set(veltrane_page_out ${CMAKE_CURRENT_BINARY_DIR}/view)
set(veltrane_viewer ${veltrane_page_out}/viewer.min.js)
set(VELTRANE_PAGE_TEXT ${veltrane_page_out}/VeltranePageText.cpp)
add_custom_command(OUTPUT ${veltrane_viewer}
  COMMAND ${VELTRANE_ESBUILD} ${veltrane_page_dir}/viewer.js --bundle --minify
          --format=iife --global-name=VeltraneThree --target=es2020 --log-level=warning
          --outfile=${veltrane_viewer}
  DEPENDS ${veltrane_page_dir}/viewer.js ${veltrane_page_dir}/package-lock.json
  WORKING_DIRECTORY ${veltrane_page_dir}
  COMMENT "Bundling three.js for the page of veltrane view"
  VERBATIM)
add_custom_command(OUTPUT ${VELTRANE_PAGE_TEXT}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${veltrane_page_dir}/page.html
          -DSTYLE=${veltrane_page_dir}/page.css -DSCRIPT=${veltrane_page_dir}/page.js
          -DVIEWER=${veltrane_viewer} -DOUTPUT=${VELTRANE_PAGE_TEXT}
          -P ${veltrane_page_dir}/EmbedPage.cmake
  DEPENDS ${veltrane_page_dir}/page.html ${veltrane_page_dir}/page.css
          ${veltrane_page_dir}/page.js ${veltrane_viewer} ${veltrane_page_dir}/EmbedPage.cmake
  COMMENT "Assembling the page of veltrane view"
  VERBATIM)
