# cmake -D DIR=<folder> -D FILES=<name;...> -P sha256sums.cmake
# Writes <folder>/SHA256SUMS in the format `sha256sum -c` reads: "<hash>  <name>", LF line ends.
set(sums "")
foreach(name IN LISTS FILES)
  file(SHA256 ${DIR}/${name} hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${DIR}/SHA256SUMS "${sums}")
